// The data base records as the exchange code writes them: the encoding itself belongs to the
// editing core (editing/record_codec.h), the one writer of data bases; the names stay here for
// the GEDCOM code. write_files puts files other than a data base (an export) into a folder.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editing/record_codec.h"

namespace exchange {

using editing::DataBaseContents;
using editing::encode_data_base;
using editing::kMaxMarriageRecords;
using editing::kMaxNoteLines;
using editing::kMaxNoteRecords;
using editing::kMaxPlaces;
using editing::kMaxRecords;
using editing::kNameWidth;
using editing::kNoteWidth;
using editing::kOptionRecordLength;
using editing::kPlaceWidth;
using editing::options_file;
using editing::PersonRecord;
using editing::RecordFiles;

// Writes every (file name, bytes) into `dir` as temporary files first and renames them into
// place only when all are written, so a failure leaves `dir` as it was. Returns the reason
// of a failure, empty on success.
std::string write_files(const std::filesystem::path& dir,
                        const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace exchange
