{% include "module_head.py" %}


{{ sync_class }}

{{ async_class }}{# each class ends its own last line #}
