{{ header }}

{{ imports }}


class {{ class_name }}({{ base }}):
    def __init__(self, body: {{ body_type }}, headers: typing.Optional[typing.Dict[str, str]] = None):
        super().__init__(status_code={{ status_code }}, headers=headers, body=body)
