#pragma once

#include <QString>
#include <string>
#include <vector>

namespace host {

class ModuleApplication;

// One report x company x date rendered into a file without a window: the module's one batch
// entry. The report is looked up by its code in reports::BatchRegistry; its own form is created
// hidden, given the selection and run with its output step replaced by the file's device.
class BatchRender {
public:
    enum Status { Written = 0, Failed = 1, NoData = 3 };
    struct Request {
        QString report;  // "CTB003", "CTB004"
        int company = 0;
        QString baseDate;  // YYYY-MM-DD
        bool costObjects = false;
        struct Output {
            QString format;  // "pdf", "txt", "xlsx"
            QString file;
        };
        std::vector<Output> outputs;  // one file per format: each format once, every file apart
    };
    struct Result {
        Status status = Failed;
        std::string message;  // for standard error: why not written
    };

    // Never throws. The report runs and is laid out once for all its files. Each file appears
    // complete or not at all: it is written under a temporary name beside it and renamed when
    // complete; an existing file is replaced only then. The files are put in place only once
    // every one of them is written, so a failure while writing leaves none of them.
    static Result run(ModuleApplication& app, const Request& request) noexcept;
};

}  // namespace host
