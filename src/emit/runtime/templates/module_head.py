{{ header }}

{% if type_checking %}
from __future__ import annotations

{% endif %}
{{ imports }}
{% if type_checking %}

if typing.TYPE_CHECKING:
{% for line in type_checking %}
    {{ line }}
{% endfor %}
{% if first_use %}

{{ first_use }}
{% endif %}
{% if omit %}

OMIT = typing.cast(typing.Any, ...)
{% endif %}
{% else %}
{% if omit %}


OMIT = typing.cast(typing.Any, ...)
{% endif %}
{% endif %}
