// The embedded browser, built as a module of its own. The application looks it up by the
// one C function below; the view it returns takes its address through its "url" property.
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget *tarvik_create_web_browser(QWidget *parent)
{
    return new QWebEngineView(parent);
}
