// The texts of the eleven templates that emission renders, embedded in the program, with the context keys
// each may read. Each text ends with a line feed; long lines are split over several literals.
#include "emit/templating/embedded_templates.h"

namespace tolvane::emit::templating {
namespace {

// version.py
constexpr char kVersionPy[] =
    "from importlib import metadata\n"
    "\n"
    "__version__ = metadata.version(\"{{ project_name }}\")\n";

// object.py
constexpr char kObjectPy[] =
    "{{ header }}\n"
    "\n"
    "{{ imports }}\n"
    "\n"
    "\n"
    "class {{ class_name }}({{ bases }}):\n"
    "{% include \"class_body.py\" %}\n";

// class_body.py
constexpr char kClassBodyPy[] =
    "{% if docstring is not none %}\n"
    "{{ docstring | docstring }}\n"
    "\n"
    "{% endif %}\n"
    "{% for f in fields %}\n"
    "    {{ f.decl }}\n"
    "{% if f.docstring is not none %}\n"
    "{{ f.docstring | docstring }}\n"
    "{% if not loop.last %}\n"
    "\n"
    "{% endif %}\n"
    "{% endif %}\n"
    "{% endfor %}\n"
    "{% if fields %}\n"
    "\n"
    "{% endif %}\n"
    "    if IS_PYDANTIC_V2:\n"
    "        model_config: typing.ClassVar[pydantic.ConfigDict] = pydantic.ConfigDict({{ config_dict_args }})  # type"
    ": ignore # Pydantic v2\n"
    "    else:\n"
    "\n"
    "        class Config:\n"
    "            frozen = True\n"
    "            smart_union = True\n"
    "{% if extra_kind is not none %}\n"
    "            extra = pydantic.Extra.{{ extra_kind }}\n"
    "{% endif %}\n";

// alias.py
constexpr char kAliasPy[] =
    "{{ header }}\n"
    "\n"
    "{% if imports %}\n"
    "{{ imports }}\n"
    "\n"
    "{% endif %}\n"
    "{{ assignment }}\n"
    "{{ docstring }}\n";

// raw_client.py
constexpr char kRawClientPy[] =
    "{{ header }}\n"
    "\n"
    "{{ imports }}\n"
    "\n"
    "\n"
    "{{ body }}\n";

// error.py
constexpr char kErrorPy[] =
    "{{ header }}\n"
    "\n"
    "{{ imports }}\n"
    "\n"
    "\n"
    "class {{ class_name }}({{ base }}):\n"
    "    def __init__(self, body: {{ body_type }}, headers: typing.Optional[typing.Dict[str, str]] = None):\n"
    "        super().__init__(status_code={{ status_code }}, headers=headers, body=body)\n";

// lazy_init.py
constexpr char kLazyInitPy[] =
    "{{ header }}\n"
    "\n"
    "\n"
    "\n"
    "import typing\n"
    "from importlib import import_module\n"
    "\n"
    "if typing.TYPE_CHECKING:\n"
    "{{ type_checking }}{{ dynamic }}\n"
    "\n"
    "\n"
    "def __getattr__(attr_name: str) -> typing.Any:\n"
    "    module_name = _dynamic_imports.get(attr_name)\n"
    "    if module_name is None:\n"
    "        raise AttributeError(f\"No {attr_name} found in _dynamic_imports for module name -> {__name__}\")\n"
    "    try:\n"
    "        module = import_module(module_name, __package__)\n"
    "        if module_name == f\".{attr_name}\":\n"
    "            return module\n"
    "        else:\n"
    "            return getattr(module, attr_name)\n"
    "    except ImportError as e:\n"
    "        raise ImportError(f\"Failed to import {attr_name} from {module_name}: {e}\") from e\n"
    "    except AttributeError as e:\n"
    "        raise AttributeError(f\"Failed to get {attr_name} from {module_name}: {e}\") from e\n"
    "\n"
    "\n"
    "def __dir__():\n"
    "    lazy_attrs = list(_dynamic_imports.keys())\n"
    "    return sorted(lazy_attrs)\n"
    "\n"
    "\n"
    "{{ all }}\n";

// reference_entry.md
constexpr char kReferenceEntryMd[] =
    "<details><summary><code>{{ client_prefix }}<a href=\"{{ href }}\">{{ method }}</a>({{ dots }}){{ return_type }}<"
    "/code></summary>\n"
    "<dl>\n"
    "<dd>\n"
    "\n"
    "{% if description is not none %}\n"
    "#### 📝 Description\n"
    "\n"
    "<dl>\n"
    "<dd>\n"
    "\n"
    "<dl>\n"
    "<dd>\n"
    "\n"
    "{{ description }}\n"
    "</dd>\n"
    "</dl>\n"
    "</dd>\n"
    "</dl>\n"
    "\n"
    "{% endif %}\n"
    "#### 🔌 Usage\n"
    "\n"
    "<dl>\n"
    "<dd>\n"
    "\n"
    "<dl>\n"
    "<dd>\n"
    "\n"
    "```python\n"
    "{{ example }}{{ example_gap }}\n"
    "```\n"
    "</dd>\n"
    "</dl>\n"
    "</dd>\n"
    "</dl>\n"
    "\n"
    "#### ⚙️ Parameters\n"
    "\n"
    "<dl>\n"
    "<dd>\n"
    "\n"
    "{% for p in params %}\n"
    "<dl>\n"
    "<dd>\n"
    "\n"
    "**{{ p.name }}:** `{{ p.annot }}`{{ p.suffix }}\n"
    "{{ \"    \" }}\n"
    "</dd>\n"
    "</dl>\n"
    "{% if not loop.last %}\n"
    "\n"
    "{% endif %}\n"
    "{% endfor %}\n"
    "</dd>\n"
    "</dl>\n"
    "\n"
    "\n"
    "</dd>\n"
    "</dl>\n"
    "</details>\n";

// root_client.py
constexpr char kRootClientPy[] =
    "class {{ class_name }}:\n"
    "    \"\"\"\n"
    "    Use this class to access the different functions within the SDK. You can instantiate any number of clients w"
    "ith different configuration that will propagate to these functions.\n"
    "\n"
    "    Parameters\n"
    "    ----------\n"
    "{{ base_url_doc }}{{ env_doc }}{{ server_variable_doc }}{{ client_param_doc }}{{ doc_param }}    headers : typin"
    "g.Optional[typing.Dict[str, str]]\n"
    "        Additional headers to send with every request.\n"
    "\n"
    "{{ async_token_doc }}    timeout : typing.Optional[float]\n"
    "        The timeout to be used, in seconds, for requests. By default the timeout is 60 seconds, unless a custom "
    "httpx client is used, in which case this default is not enforced.\n"
    "\n"
    "    max_retries : typing.Optional[int]\n"
    "        The default maximum number of retries for failed requests. Defaults to {{ default_max_retries }}. Per-re"
    "quest `max_retries` in `request_options` takes precedence over this value.\n"
    "\n"
    "    stream_reconnection_enabled : typing.Optional[bool]\n"
    "        Whether to automatically reconnect on stream disconnection for resumable streaming endpoints. Defaults t"
    "o True. Per-request `stream_reconnection_enabled` in `request_options` takes precedence over this value.\n"
    "\n"
    "    max_stream_reconnection_attempts : typing.Optional[int]\n"
    "        The maximum number of reconnection attempts for resumable streaming endpoints. Defaults to no limit. Per"
    "-request `max_stream_reconnection_attempts` in `request_options` takes precedence over this value.\n"
    "\n"
    "    follow_redirects : typing.Optional[bool]\n"
    "        Whether the default httpx client follows redirects or not, this is irrelevant if a custom httpx client i"
    "s passed in.\n"
    "\n"
    "    httpx_client : typing.Optional[{{ httpx_type }}]\n"
    "        The httpx client to use for making requests, a preconfigured client is used by default, however this is "
    "useful should you want to pass in any custom httpx configuration.\n"
    "\n"
    "    logging : typing.Optional[typing.Union[LogConfig, Logger]]\n"
    "        Configure logging for the SDK. Accepts a LogConfig dict with 'level' (debug/info/warn/error), 'logger' ("
    "custom logger implementation), and 'silent' (boolean, defaults to True) fields. You can also pass a pre-configur"
    "ed Logger instance.\n"
    "\n"
    "{{ tr_doc }}    Examples\n"
    "    --------\n"
    "{{ client_example_imports }}    from {{ pkg }} import {{ class_name }}\n"
    "\n"
    "{% if client_param_example == \"\" and example_line == \"\" and example_base_url == \"\" %}\n"
    "    client = {{ class_name }}()\n"
    "{% else %}\n"
    "    client = {{ class_name }}(\n"
    "{{ client_param_example }}{{ example_line }}{{ example_base_url }}    )\n"
    "{% endif %}\n"
    "    \"\"\"\n"
    "\n"
    "    def __init__(\n"
    "        self,\n"
    "        *,\n"
    "{{ base_url_ctor }}{{ client_param_ctor }}{{ ctor_param }}        headers: typing.Optional[typing.Dict[str, str]"
    "] = None,\n"
    "{{ async_token_ctor }}        timeout: typing.Optional[float] = None,\n"
    "        max_retries: typing.Optional[int] = None,\n"
    "        stream_reconnection_enabled: typing.Optional[bool] = None,\n"
    "        max_stream_reconnection_attempts: typing.Optional[int] = None,\n"
    "        follow_redirects: typing.Optional[bool] = True,\n"
    "        httpx_client: typing.Optional[{{ httpx_type }}] = None,\n"
    "        logging: typing.Optional[typing.Union[LogConfig, Logger]] = None,\n"
    "{{ tr_ctor }}    ):\n"
    "        _defaulted_timeout = timeout if timeout is not None else 60 if httpx_client is None else None\n"
    "        _defaulted_max_retries = max_retries if max_retries is not None else {{ default_max_retries }}\n"
    "{{ auth_check }}{{ server_variable_init }}        self._client_wrapper = {{ wrapper }}(\n"
    "            {{ wrapper_location }},\n"
    "{{ client_param_wrapper }}{{ wrapper_arg }}\n"
    "            headers=headers,\n"
    "{{ async_token_wrapper }}            httpx_client=httpx_client\n"
    "            if httpx_client is not None\n"
    "{% if is_async %}            else _make_default_async_client(timeout=_defaulted_timeout, follow_redirects=follow"
    "_redirects),\n"
    "{% else %}\n"
    "            else {{ httpx_type }}(timeout=_defaulted_timeout, follow_redirects=follow_redirects)\n"
    "            if follow_redirects is not None\n"
    "            else {{ httpx_type }}(timeout=_defaulted_timeout),\n"
    "{% endif %}\n"
    "            timeout=_defaulted_timeout,\n"
    "            max_retries=_defaulted_max_retries,\n"
    "            stream_reconnection_enabled=stream_reconnection_enabled,\n"
    "            max_stream_reconnection_attempts=max_stream_reconnection_attempts,\n"
    "            logging=logging,\n"
    "{{ tr_wrapper }}        )\n"
    "{% if root_methods %}\n"
    "        self._raw_client = {{ raw_client_cls }}(client_wrapper=self._client_wrapper)\n"
    "{% endif %}\n"
    "{% for m in modules %}\n"
    "        self._{{ m.attr }}: typing.Optional[{{ m.cls }}] = None\n"
    "{% endfor %}\n"
    "{% if root_methods %}\n"
    "\n"
    "    @property\n"
    "    def with_raw_response(self) -> {{ raw_client_cls }}:\n"
    "        \"\"\"\n"
    "        Retrieves a raw implementation of this client that returns raw responses.\n"
    "\n"
    "        Returns\n"
    "        -------\n"
    "        {{ raw_client_cls }}\n"
    "        \"\"\"\n"
    "        return self._raw_client\n"
    "{% for method in root_methods %}\n"
    "\n"
    "{{ method }}\n"
    "{% endfor %}\n"
    "{% endif %}\n"
    "{% for m in modules %}\n"
    "\n"
    "    @property\n"
    "    def {{ m.attr }}(self):\n"
    "        if self._{{ m.attr }} is None:\n"
    "{% if m.wrap %}            from .{{ m.attr }}.client import (\n"
    "                {{ m.import }},\n"
    "            )\n"
    "{% else %}            from .{{ m.attr }}.client import {{ m.import }}\n"
    "{% endif %}\n"
    "            self._{{ m.attr }} = {{ m.cls }}(client_wrapper=self._client_wrapper)\n"
    "        return self._{{ m.attr }}\n"
    "{% endfor %}\n";

// client_class.py
constexpr char kClientClassPy[] =
    "class {{ class_name }}:\n"
    "    def __init__(self, *, client_wrapper: {{ wrapper }}):\n"
    "        self._raw_client = {{ raw_client_cls }}(client_wrapper=client_wrapper)\n"
    "{% if children %}        self._client_wrapper = client_wrapper\n"
    "{% for c in children %}        self._{{ c.attr }}: typing.Optional[{{ c.cls }}] = None\n"
    "{% endfor %}{% endif %}\n"
    "    @property\n"
    "    def with_raw_response(self) -> {{ raw_client_cls }}:\n"
    "        \"\"\"\n"
    "        Retrieves a raw implementation of this client that returns raw responses.\n"
    "\n"
    "        Returns\n"
    "        -------\n"
    "        {{ raw_client_cls }}\n"
    "        \"\"\"\n"
    "        return self._raw_client\n"
    "{% for m in methods %}\n"
    "\n"
    "{{ m }}\n"
    "{% endfor %}{% for c in children %}\n"
    "\n"
    "    @property\n"
    "    def {{ c.attr }}(self):\n"
    "        if self._{{ c.attr }} is None:\n"
    "            from .{{ c.attr }}.client import {{ c.cls }}\n"
    "\n"
    "            self._{{ c.attr }} = {{ c.cls }}(client_wrapper=self._client_wrapper)\n"
    "        return self._{{ c.attr }}\n"
    "{% endfor %}\n";

// file.py
constexpr char kFilePy[] =
    "{{ header }}\n"
    "\n"
    "{{ body }}\n";

}  // namespace

const std::vector<EmbeddedTemplate>& embedded_templates() {
  static const std::vector<EmbeddedTemplate> templates = {
      {"version.py", kVersionPy, {"project_name"}},
      {"object.py",
       kObjectPy,
       {"header", "imports", "class_name", "bases", "docstring", "fields", "fields.decl", "fields.docstring",
        "config_dict_args", "extra_kind"}},
      {"class_body.py",
       kClassBodyPy,
       {"docstring", "fields", "fields.decl", "fields.docstring", "config_dict_args", "extra_kind"}},
      {"alias.py", kAliasPy, {"header", "imports", "assignment", "docstring"}},
      {"raw_client.py", kRawClientPy, {"header", "imports", "body"}},
      {"error.py", kErrorPy, {"header", "imports", "class_name", "base", "body_type", "status_code"}},
      {"lazy_init.py", kLazyInitPy, {"header", "type_checking", "dynamic", "all"}},
      {"reference_entry.md",
       kReferenceEntryMd,
       {"client_prefix", "href", "method", "dots", "return_type", "description", "example", "example_gap", "params",
        "params.name", "params.annot", "params.suffix"}},
      {"root_client.py",
       kRootClientPy,
       {"class_name", "pkg", "httpx_type", "wrapper", "raw_client_cls", "root_methods", "modules", "modules.attr",
        "modules.cls", "modules.import", "modules.wrap", "is_async", "default_max_retries", "async_token_doc",
        "async_token_ctor", "async_token_wrapper", "ctor_param", "wrapper_arg", "doc_param", "example_line",
        "auth_check", "client_param_doc", "client_param_ctor", "client_param_example", "client_example_imports",
        "client_param_wrapper", "tr_doc", "tr_ctor", "tr_wrapper", "base_url_doc", "env_doc", "server_variable_doc",
        "base_url_ctor", "server_variable_init", "wrapper_location", "example_base_url"}},
      {"client_class.py",
       kClientClassPy,
       {"class_name", "wrapper", "raw_client_cls", "methods", "children", "children.attr", "children.cls"}},
      {"file.py", kFilePy, {"header", "body"}},
  };
  return templates;
}

}  // namespace tolvane::emit::templating
