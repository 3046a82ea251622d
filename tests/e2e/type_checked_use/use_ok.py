from acme import AcmeApi
from zoo import Owner, Pet, ZooApi

acme = AcmeApi(base_url="http://localhost")
found = acme.pets.get_pet("42")
print(found.name)

zoo = ZooApi(base_url="http://localhost")
owner = Owner(city="Oslo")
pet: Pet = zoo.pets.create_pet(name="Rex", owner=owner)
print(pet.owner.city)
