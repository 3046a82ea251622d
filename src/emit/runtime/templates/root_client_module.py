{% include "module_head.py" %}
{# Without either, one more empty line follows the imports; formatting removes it. #}
{% if not type_checking and not omit %}

{% endif %}


{{ sync_class }}

def _make_default_async_client(
    timeout: typing.Optional[float],
    follow_redirects: typing.Optional[bool],
) -> httpx.AsyncClient:
    try:
        import httpx_aiohttp
    except ImportError:
        pass
    else:
        if follow_redirects is not None:
            return httpx_aiohttp.HttpxAiohttpClient(timeout=timeout, follow_redirects=follow_redirects)
        return httpx_aiohttp.HttpxAiohttpClient(timeout=timeout)

    if follow_redirects is not None:
        return httpx.AsyncClient(timeout=timeout, follow_redirects=follow_redirects)
    return httpx.AsyncClient(timeout=timeout)


{{ async_class }}{% if base_url_environment %}


def _get_base_url(*, base_url: typing.Optional[str] = None, environment: {{ base_url_environment }}) -> str:
    if base_url is not None:
        return base_url
    elif environment is not None:
        return environment.value
    else:
        raise Exception("Please pass in either base_url or environment to construct the client")
{% endif %}
