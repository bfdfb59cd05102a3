#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// The one exception type of the data layer. Its message is the text the user sees:
// "Cannot perform this operation on a closed dataset", "Dataset not in edit or insert mode",
// "Field 'X' not found", or SQLite's own message unchanged ("no such table: dokumenty").
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace data
