// Pacing of the requests to a server that failed: none before a pause that doubles with each
// failure (5 s up to a minute), then one asks, and the others wait for its answer.
#pragma once

class CRetryPause
{
public:
    static constexpr long long kFirstPauseMs = 5000;
    static constexpr long long kLongestPauseMs = 60000;

    void Failed();
    bool Pausing() const { return mPauseMs != 0; }
    // Whether a request went after the pause and got no answer yet.
    bool Probing() const { return mAskedMs != 0; }
    // Whether a request may go now: always without a failure; after one, once its pause is
    // over and no request asks already.
    bool MayAsk() const;
    // A request goes.
    void Asked();
    // An answer came: the server is there, the requests may go again.
    void Answered() { *this = CRetryPause(); }

private:
    static long long nowMs();

    long long mPauseMs = 0;
    long long mUntilMs = 0;
    // The request that asked after the pause is on its way since then; 0 when none is.
    long long mAskedMs = 0;
};
