// Person, place, note pad and option records laid out by the field table of records.h, and
// the files put into a folder all at once.
#include "exchange/database_writer.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace exchange {
namespace {

// Writes `text` into its field, cut or blank-padded to the field's width.
void put(std::string& record, charts::Field f, std::string text) {
  text.resize(static_cast<std::size_t>(f.width), ' ');
  record.replace(static_cast<std::size_t>(f.position - 1), text.size(), text);
}

// A number field is zero-padded decimal.
void put(std::string& record, charts::Field f, int value) {
  std::string digits = std::to_string(value < 0 ? 0 : value);
  if (digits.size() < static_cast<std::size_t>(f.width))
    digits.insert(0, static_cast<std::size_t>(f.width) - digits.size(), '0');
  put(record, f, digits);
}

std::string person_record(const PersonRecord& p, int number, int note_start) {
  namespace field = charts::person_field;
  std::string record(charts::kPersonRecordLength, ' ');
  put(record, field::number, number);
  put(record, field::sex, std::string(1, p.sex));
  put(record, field::father, p.father);
  put(record, field::mother, p.mother);
  put(record, field::spouse, p.spouse);
  put(record, field::marriage_sequence, p.sequence);
  put(record, field::principal, p.principal);
  put(record, field::marriage_place, p.marriage_place);
  put(record, field::birth_place, p.birth_place);
  put(record, field::death_place, p.death_place);
  put(record, field::marriage_date, p.marriage_date);
  put(record, field::birth_date, p.birth_date);
  put(record, field::death_date, p.death_date);
  put(record, field::name, p.name);
  put(record, field::note_start, note_start);
  return record;
}

std::string note_record(int next, const std::string& text) {
  std::string record(charts::kNoteRecordLength, ' ');
  put(record, charts::note_field::next, next);
  put(record, charts::note_field::text, text);
  return record;
}

bool write_whole_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

RecordFiles encode_data_base(const DataBaseContents& db) {
  RecordFiles files;
  int next_note = 1;
  for (std::size_t i = 0; i < db.persons.size(); ++i) {
    const PersonRecord& p = db.persons[i];
    const int start = p.notes.empty() ? 0 : next_note;
    files.db1 += person_record(p, static_cast<int>(i) + 1, start);
    for (std::size_t k = 0; k < p.notes.size(); ++k) {
      const bool last = k + 1 == p.notes.size();
      files.db4 += note_record(last ? 0 : next_note + 1, p.notes[k]);
      ++next_note;
    }
  }
  for (const auto& place : db.places) {
    std::string record(charts::kPlaceRecordLength, ' ');
    put(record, charts::place_field::name, place);
    files.db2 += record;
  }
  return files;
}

// The printer groups suit an Epson-compatible dot-matrix printer: 1 ESC @ resets it, 2 DC2
// ends condensed print (80 columns), 3 SI starts condensed print (132 columns), 4 ESC 2 keeps
// the usual 1/6-inch line spacing, 5 FF feeds the form.
std::string options_file() {
  std::string version(kOptionRecordLength, ' ');
  version.replace(39, 4, "3.02");
  std::string printer = "27,64/18/15/27,50/12/";
  printer.resize(kOptionRecordLength, ' ');
  std::string colours = "07 14 01 15 04";
  colours.resize(kOptionRecordLength, ' ');
  return version + printer + colours;
}

std::string write_files(const std::filesystem::path& dir,
                        const std::vector<std::pair<std::string, std::string>>& files) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return "cannot make the folder " + dir.string() + ": " + error.message();
  for (const auto& [name, bytes] : files)
    if (std::filesystem::is_directory(dir / name, error)) return (dir / name).string() + " is a folder, not a file";
  const std::string suffix = ".tmp" + std::to_string(::getpid());
  std::vector<std::filesystem::path> written;
  auto remove_written = [&written] {
    std::error_code ignored;
    for (const auto& path : written) std::filesystem::remove(path, ignored);
  };
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path temporary = dir / (name + suffix);
    written.push_back(temporary);
    if (!write_whole_file(temporary, bytes)) {
      remove_written();
      return "cannot write " + temporary.string();
    }
  }
  // The files that are there are moved aside first, so that a rename failing half-way can
  // put every one of them back.
  std::vector<std::filesystem::path> aside(files.size());
  auto restore = [&](std::size_t done) {
    std::error_code ignored;
    for (std::size_t j = 0; j < done; ++j) {
      if (aside[j].empty()) std::filesystem::remove(dir / files[j].first, ignored);
      else std::filesystem::rename(aside[j], dir / files[j].first, ignored);
    }
    remove_written();
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path target = dir / files[i].first;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
      aside[i] = dir / (files[i].first + ".old" + std::to_string(::getpid()));
      std::filesystem::rename(target, aside[i], error);
      if (error) {
        aside[i].clear();
        restore(i);
        return "cannot replace " + target.string() + ": " + error.message();
      }
    }
    std::filesystem::rename(written[i], target, error);
    if (error) {
      restore(i + 1);
      return "cannot write " + target.string() + ": " + error.message();
    }
  }
  std::error_code ignored;
  for (const auto& old : aside)
    if (!old.empty()) std::filesystem::remove(old, ignored);
  return "";
}

}  // namespace exchange
