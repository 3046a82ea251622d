# A module comment
import typing  # trailing comment

X = "# not a comment"   
Y = '''multi
line # kept   
'''  # gone
Z = f"{X!r:>10}"  # f-string
W = rb'\#raw' \
    "joined"	
def f(a: int) -> str:  
    """Doc # kept"""
    return "\"" + '\'' + """"#"""
