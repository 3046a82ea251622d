{% if api_key %}
{% if credentials_required %}
{% if api_key_prefix is not none %}
        headers[{{ api_key_header }}] = f"{{ api_key_prefix }} {self.{{ api_key }}}"
{% else %}
        headers[{{ api_key_header }}] = self.{{ api_key }}
{% endif %}
{% else %}
        if self.{{ api_key }} is not None:
{% if api_key_prefix is not none %}
            headers[{{ api_key_header }}] = f"{{ api_key_prefix }} {self.{{ api_key }}}"
{% else %}
            headers[{{ api_key_header }}] = self.{{ api_key }}
{% endif %}
{% endif %}
{% endif %}
{% if token %}
{% if credentials_required %}
        headers["Authorization"] = f"Bearer {self._get_{{ token }}()}"
{% else %}
        {{ token }} = self._get_{{ token }}()
        if {{ token }} is not None:
            headers["Authorization"] = f"Bearer {{ "{" }}{{ token }}}"
{% endif %}
{% endif %}
{% if username %}
{% if credentials_required %}
        headers["Authorization"] = httpx.BasicAuth(self._get_{{ username }}(), self._get_{{ password }}())._auth_header
{% else %}
        {{ username }} = self._get_{{ username }}()
        {{ password }} = self._get_{{ password }}()
        if {{ username }} is not None and {{ password }} is not None:
            headers["Authorization"] = httpx.BasicAuth({{ username }}, {{ password }})._auth_header
{% endif %}
{% endif %}
