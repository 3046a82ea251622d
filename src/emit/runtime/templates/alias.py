{{ header }}

{% if imports %}
{{ imports }}

{% endif %}
{{ assignment }}
{{ docstring }}
