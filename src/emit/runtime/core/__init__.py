



# The support modules of the SDK; each name is imported from its module on first use.
import typing
from importlib import import_module

if typing.TYPE_CHECKING:
    from .api_error import ApiError
    from .client_wrapper import AsyncClientWrapper, BaseClientWrapper, SyncClientWrapper
    from .datetime_utils import Rfc2822DateTime, parse_rfc2822_datetime, serialize_datetime
    from .file import File, convert_file_dict_to_httpx_tuples, with_content_type
    from .http_client import AsyncHttpClient, HttpClient
    from .http_response import AsyncHttpResponse, HttpResponse
    from .jsonable_encoder import encode_path_param, jsonable_encoder
    from .logging import ConsoleLogger, ILogger, LogConfig, Logger, LogLevel, create_logger
    from .parse_error import ParsingError
    from .pydantic_utilities import (
        IS_PYDANTIC_V2,
        UniversalBaseModel,
        UniversalRootModel,
        parse_obj_as,
        universal_field_validator,
        universal_root_validator,
        update_forward_refs,
    )
    from .query_encoder import encode_query
    from .remove_none_from_dict import remove_none_from_dict
    from .request_options import RequestOptions
    from .serialization import FieldMetadata, convert_and_respect_annotation_metadata
_dynamic_imports: typing.Dict[str, str] = {
    "ApiError": ".api_error",
    "AsyncClientWrapper": ".client_wrapper",
    "AsyncHttpClient": ".http_client",
    "AsyncHttpResponse": ".http_response",
    "BaseClientWrapper": ".client_wrapper",
    "ConsoleLogger": ".logging",
    "FieldMetadata": ".serialization",
    "File": ".file",
    "HttpClient": ".http_client",
    "HttpResponse": ".http_response",
    "ILogger": ".logging",
    "IS_PYDANTIC_V2": ".pydantic_utilities",
    "LogConfig": ".logging",
    "LogLevel": ".logging",
    "Logger": ".logging",
    "ParsingError": ".parse_error",
    "RequestOptions": ".request_options",
    "Rfc2822DateTime": ".datetime_utils",
    "SyncClientWrapper": ".client_wrapper",
    "UniversalBaseModel": ".pydantic_utilities",
    "UniversalRootModel": ".pydantic_utilities",
    "convert_and_respect_annotation_metadata": ".serialization",
    "convert_file_dict_to_httpx_tuples": ".file",
    "create_logger": ".logging",
    "encode_path_param": ".jsonable_encoder",
    "encode_query": ".query_encoder",
    "jsonable_encoder": ".jsonable_encoder",
    "parse_obj_as": ".pydantic_utilities",
    "parse_rfc2822_datetime": ".datetime_utils",
    "remove_none_from_dict": ".remove_none_from_dict",
    "serialize_datetime": ".datetime_utils",
    "universal_field_validator": ".pydantic_utilities",
    "universal_root_validator": ".pydantic_utilities",
    "update_forward_refs": ".pydantic_utilities",
    "with_content_type": ".file",
}


def __getattr__(attr_name: str) -> typing.Any:
    module_name = _dynamic_imports.get(attr_name)
    if module_name is None:
        raise AttributeError(f"No {attr_name} found in _dynamic_imports for module name -> {__name__}")
    try:
        module = import_module(module_name, __package__)
        if module_name == f".{attr_name}":
            return module
        else:
            return getattr(module, attr_name)
    except ImportError as e:
        raise ImportError(f"Failed to import {attr_name} from {module_name}: {e}") from e
    except AttributeError as e:
        raise AttributeError(f"Failed to get {attr_name} from {module_name}: {e}") from e


def __dir__():
    lazy_attrs = list(_dynamic_imports.keys())
    return sorted(lazy_attrs)


__all__ = [
    "ApiError",
    "AsyncClientWrapper",
    "AsyncHttpClient",
    "AsyncHttpResponse",
    "BaseClientWrapper",
    "ConsoleLogger",
    "FieldMetadata",
    "File",
    "HttpClient",
    "HttpResponse",
    "ILogger",
    "IS_PYDANTIC_V2",
    "LogConfig",
    "LogLevel",
    "Logger",
    "ParsingError",
    "RequestOptions",
    "Rfc2822DateTime",
    "SyncClientWrapper",
    "UniversalBaseModel",
    "UniversalRootModel",
    "convert_and_respect_annotation_metadata",
    "convert_file_dict_to_httpx_tuples",
    "create_logger",
    "encode_path_param",
    "encode_query",
    "jsonable_encoder",
    "parse_obj_as",
    "parse_rfc2822_datetime",
    "remove_none_from_dict",
    "serialize_datetime",
    "universal_field_validator",
    "universal_root_validator",
    "update_forward_refs",
    "with_content_type",
]
