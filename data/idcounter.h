#pragma once

namespace data {

class Dataset;

// The record identifier counter: the first row of `adid` ("select * from id") holds the
// identifier the next new record receives.
class IdCounter
{
public:
    explicit IdCounter(Dataset *adid) : m_adid(adid) {}
    // If the table has no row: insert one with id 1 and apply. An existing counter is kept.
    void seed();
    // First row's id as a 32-bit integer; the counter is unchanged. An empty id raises
    // Error("Could not convert variant of type (Null) into type (Integer)").
    int allocate();
    // id := id + 1, applied at once, then adid is closed and opened again. Empty stays empty.
    void advance();

private:
    Dataset *m_adid;
};

} // namespace data
