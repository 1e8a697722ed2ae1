#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/worksheet.h"

namespace forms {

// A workbook held in memory, written as an Excel 2007 (OOXML) file through libxlsxwriter. It
// keeps its sheets between saves, so one instance can be cleared, refilled and saved again.
class Workbook {
public:
    // A new workbook has one empty sheet, "Sheet1".
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    // Throws std::out_of_range for a missing index. References stay valid while the sheet exists.
    Worksheet& sheet(int index);
    const Worksheet& sheet(int index) const;
    // Adds an empty sheet at the end, named "Sheet" followed by the new sheet count.
    Worksheet& addSheet();
    Worksheet& addSheet(std::string name);

    // The file the workbook belongs to; save() does not need it.
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // Number formats of date-time cells: one for whole days, one for values with a time of day.
    const std::string& dateFormat() const { return dateFormat_; }
    void setDateFormat(std::string format) { dateFormat_ = std::move(format); }
    const std::string& dateTimeFormat() const { return dateTimeFormat_; }
    void setDateTimeFormat(std::string format) { dateTimeFormat_ = std::move(format); }

    // Writes the workbook to `path`, replacing a file that is there. The file appears only when
    // complete: a failure leaves whatever was under `path` before. Throws std::runtime_error
    // with the reason in words.
    void save(const std::string& path) const;

    // Day count since 30 December 1899 to the workbook format's serial date, which counts a
    // 29 February 1900 that never was.
    static double serialDate(double days);

private:
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::string fileName_;
    std::string dateFormat_ = "dd/mm/yyyy";
    std::string dateTimeFormat_ = "dd/mm/yyyy hh:mm:ss";
};

}  // namespace forms
