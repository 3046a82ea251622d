{{ header }}

{{ imports }}


class {{ class_name }}({{ bases }}):
{% include "class_body.py" %}
