{{ header }}

{{ body }}
