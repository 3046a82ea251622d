{{ header }}

{% if url_fields %}
from __future__ import annotations


class {{ class_name }}:
{% for e in environments %}
    {{ e.name }}: {{ class_name }}
{% endfor %}

    def __init__(self, *, base: str{% for f in url_fields %}, {{ f.name }}: str{% endfor %}):
        self.base = base
{% for f in url_fields %}
        self.{{ f.name }} = {{ f.name }}
{% endfor %}
{% for e in environments %}


{{ class_name }}.{{ e.name }} = {{ class_name }}(base={{ e.url }}{% for f in url_fields %}, {{ f.name }}={{ f.url }}{% endfor %})
{% endfor %}
{% else %}
import enum


class {{ class_name }}(enum.Enum):
{% for e in environments %}
    {{ e.name }} = {{ e.url }}
{% endfor %}
{% endif %}

