{% include "module_head.py" %}


{{ sync_class }}


{{ async_class }}
