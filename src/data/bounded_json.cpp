/*
 * Words the error for too deep a text, naming the bound.
 */
#include "data/bounded_json.h"

namespace BoundedJson {

TooDeep::TooDeep(int maxDepth)
    : std::runtime_error(QStringLiteral("JSON nested too deeply: more than %1 levels").arg(maxDepth).toStdString())
{
}

} // namespace BoundedJson
