// Undefines the row macros of a record `.def` file and its mode (no include guard: included once per expansion).
#undef TOLVANE_FIELD
#undef TOLVANE_PAIR
#undef TOLVANE_EXTRA
#undef TOLVANE_FIELD_AS
#undef TOLVANE_PAIR_AS
#undef TOLVANE_DEF_MEMBERS
#undef TOLVANE_DEF_FIELDS
#undef TOLVANE_DEF_EXTRAS
