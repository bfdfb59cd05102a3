#pragma once

namespace data
{
class Connection;
}

// The costs of every vehicle of the file over three years, against one GROUP BY (fills and
// services are added to the file first).
void benchCosts(data::Connection *connection);
// The vehicles grid sorted by a column, against std::sort with a Polish collator.
void benchSort(data::Connection *connection);
