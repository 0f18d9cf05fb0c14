// PENDING: placeholder until this subsystem is built.
#include "charts/database/records.h"

namespace charts {
std::string field_text(const std::string&, Field f) { return std::string(static_cast<std::size_t>(f.width), 0); }
int field_value(const std::string&, Field) { return 0; }
int person_link(const std::string&, Field) { return 0; }
bool is_additional_marriage(const std::string&) { return false; }
static std::string pending_record;
const std::string& read_person_record(int) { return pending_record; }
const std::string& person_record() { return pending_record; }
std::string read_place(int) { return std::string(20, 32); }
const std::string& read_note_record(int) { return pending_record; }
}  // namespace charts
