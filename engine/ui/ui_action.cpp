/*
 * Turns a control's authored target, method name and argument text into a call ready to run, or
 * into a message saying why there is none. resolveAction finds the method on the target's
 * registered class, then parseMethodArgument converts the text to the type that method takes.
 * Nothing is invoked or kept here: the caller runs the call or reports the problem.
 */
#include "engine/ui/ui_action.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tb {
namespace {

// Kinds that can't be written as text give "no", which never reaches a message, because the
// default case of parseMethodArgument words its own.
const char* kindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        default:
            return "no";
    }
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// "StartControllerScript.SetupGame" for messages.
std::string describeAction(const Ref<Component>& target, std::string_view method) {
    std::string owner = "(no target)";
    if (const Component* c = target.get()) {
        const ComponentClass* cls = c->componentClass();
        owner = cls ? cls->name : std::string("(unregistered class)");
    }
    return owner + "." + std::string(method);
}

// The fixed argument for a method taking `kind`; empty, with `problem` set, when the text does
// not fit.
std::optional<MethodArg> parseMethodArgument(FieldKind kind, std::string_view text,
                                             std::string& problem) {
    const std::string bad = "argument " + inQuotes(text) + " is not a valid " + kindName(kind);
    switch (kind) {
        case FieldKind::String:
            return MethodArg(std::string(text));
        case FieldKind::Bool:
            if (text == "true") return MethodArg(true);
            if (text == "false") return MethodArg(false);
            problem = bad + " (true or false)";
            return std::nullopt;
        case FieldKind::Int: {
            int value = 0;
            // from_chars stops quietly at the first character that doesn't fit, so "2x" is caught
            // only by comparing `end`. A number too large for int sets `ec`.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
                problem = bad;
                return std::nullopt;
            }
            return MethodArg(value);
        }
        case FieldKind::Float: {
            // std::from_chars for floats is missing from the browser build's library.
            const std::string copy(text);
            // strtof needs a terminated string, which a string_view doesn't promise, hence the
            // copy. "1.5x" fails the end test, and "inf" or an overflowing "1e99" fails the finite
            // test.
            char* end = nullptr;
            const float value = std::strtof(copy.c_str(), &end);
            if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
                problem = bad;
                return std::nullopt;
            }
            return MethodArg(value);
        }
        default:
            problem = "methods with a fixed argument take a bool, int, float or string";
            return std::nullopt;
    }
}

}  // namespace

ResolvedAction resolveAction(const Ref<Component>& target, std::string_view method,
                             std::string_view argument, ActionUse use) {
    ResolvedAction out;
    // With neither half wired, both `call` and `problem` stay empty, which is how callers tell an
    // unused action from a broken one.
    if (!target && method.empty()) return out;
    const std::string what = describeAction(target, method);
    Component* c = target.get();
    if (!c) {
        out.problem = what + ": the target component is missing";
        return out;
    }
    if (method.empty()) {
        out.problem = what + ": no method is named";
        return out;
    }
    const ComponentClass* cls = c->componentClass();
    const MethodInfo* m = cls ? cls->method(method) : nullptr;
    if (!m) {
        out.problem = what + ": no such method is registered";
        return out;
    }
    ActionCall call{c, m, {}};
    // The argument text is ignored for a hold and `call.argument` keeps its default, since the
    // control passes its own bool.
    if (use == ActionUse::Hold) {
        if (m->argument != FieldKind::Bool) {
            out.problem = what + ": a hold action needs a method taking a bool";
            return out;
        }
    } else if (!m->takesArgument()) {
        // Leftover text is refused rather than dropped, so a wiring mistake shows up in the
        // message.
        if (!argument.empty()) {
            out.problem = what + ": takes no argument, but " + inQuotes(argument) + " is given";
            return out;
        }
    } else {
        std::string problem;
        std::optional<MethodArg> arg = parseMethodArgument(m->argument, argument, problem);
        if (!arg) {
            out.problem = what + ": " + problem;
            return out;
        }
        call.argument = std::move(*arg);
    }
    out.call = std::move(call);
    return out;
}

}  // namespace tb
