#pragma once

#include <vector>

// Times the balance sheet's CLIENTES branch, translated and written by hand, over demo databases
// of the given scales; the number of scales whose two results differ.
int runClientesBench(const std::vector<int>& scales);
