{{ header }}

{{ imports }}


{{ body }}
