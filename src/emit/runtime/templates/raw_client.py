{{ header }}

{% if first_use %}
from __future__ import annotations

{% endif %}
{{ imports }}
{% if first_use %}

if typing.TYPE_CHECKING:
{% for line in type_checking %}
    {{ line }}
{% endfor %}

{{ first_use }}
{% endif %}


{% if omit %}
OMIT = typing.cast(typing.Any, ...)


{% endif %}
class {{ sync_name }}:
    def __init__(self, *, client_wrapper: {{ sync_wrapper }}):
        self._client_wrapper = client_wrapper{{ sync_methods }}


class {{ async_name }}:
    def __init__(self, *, client_wrapper: {{ async_wrapper }}):
        self._client_wrapper = client_wrapper{{ async_methods }}
