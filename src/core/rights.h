#pragma once

namespace varelo {

class TEnhDatabase;

// Right codes that take something away from an ordinary user.
enum TRestriction { rtLimitedUser = 1, rtNoTransactions = 2, rtNoPayroll = 3, rtNoReports = 4 };

// True when FRIGHTS has a row (user, code).
bool UserHoldsRight(TEnhDatabase* db, int userId, int code);

} // namespace varelo
