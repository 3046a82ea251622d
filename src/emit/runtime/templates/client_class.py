class {{ class_name }}:
    def __init__(self, *, client_wrapper: {{ wrapper }}):
        self._raw_client = {{ raw_client_cls }}(client_wrapper=client_wrapper)
{% if children %}        self._client_wrapper = client_wrapper
{% for c in children %}        self._{{ c.attr }}: typing.Optional[{{ c.cls }}] = None
{% endfor %}{% endif %}
{% include "raw_response_property.py" %}
{% for m in methods %}

{{ m }}
{% endfor %}{% for c in children %}

    @property
    def {{ c.attr }}(self){{ c.returns }}:
        if self._{{ c.attr }} is None:
            from .{{ c.attr }}.client import {{ c.import }}

            self._{{ c.attr }} = {{ c.cls }}(client_wrapper=self._client_wrapper)
        return self._{{ c.attr }}
{% endfor %}
