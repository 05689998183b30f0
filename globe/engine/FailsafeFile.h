#pragma once

// The fail-safe file "failsafe.txt" in the user base folder marks a run that has not ended
// cleanly. Mode 0: returns whether it existed, then (re)writes it; mode 1: deletes it and
// returns false; other modes do nothing and return false.
bool FailsafeFile(const char *productTitle, int mode);
