#pragma once

// How a predicate search dialog opens: a plain pick-list, or with the filter panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
