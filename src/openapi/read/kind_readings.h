// Every field kind's reading: the common kinds, the untagged forms and the model's own kinds. The record engine
// includes this, so that a file that reads any record has the reading of each of its fields.
#pragma once

#include "openapi/read/field_kinds.h"
#include "openapi/read/maybe_schema.h"
#include "openapi/read/operation_kind_readings.h"
#include "openapi/read/schema_kind_readings.h"
#include "openapi/read/untagged.h"
#include "openapi/read/word_kind_readings.h"
