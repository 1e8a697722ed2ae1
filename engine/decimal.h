#pragma once

namespace engine {

// `value` rounded half away from zero to `places` decimals (a negative count rounds to tens,
// hundreds, ...), on the decimal value the double stands for: 2.675 rounds to 2.68, although the
// double nearest to it lies just below. Never gives a negative zero; infinities and NaN come back
// as they are.
double roundDecimal(double value, int places);

}  // namespace engine
