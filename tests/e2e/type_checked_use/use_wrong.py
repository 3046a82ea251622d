from acme import AcmeApi
from zoo import Owner, Pet, ZooApi

acme = AcmeApi(base_url="http://localhost")
found = acme.pets.get_pet(42)  # wrong: an int for a string
acme.pets.get_pets("42")  # wrong: no such method
print(found.nmae)  # wrong: a misspelt field

zoo = ZooApi(base_url="http://localhost")
owner = Owner(cty="Oslo")  # wrong: a misspelt field
pet: Pet = owner  # wrong: another model
zoo.pets.create_pet(name=1, owner=owner)  # wrong: an int for a string
