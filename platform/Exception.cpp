/*
 * Rethrows the exception in flight and sorts it by type into a message for the user.
 */
#include "platform/Exception.h"

#include <new>
#include <stdexcept>
#include <system_error>

Exception CaughtException()
{
    // Handlers are tried in order, so the derived types stand before std::exception; ours caught
    // there would lose its Message to the fixed what() text.
    try {
        // With no exception being handled, this ends in std::terminate.
        throw;
    } catch (const Exception &exception) {
        return exception;
    } catch (const std::bad_alloc &) {
        return Exception(QStringLiteral("Mémoire insuffisante"));
    } catch (const std::length_error &) {   // a size beyond any memory
        return Exception(QStringLiteral("Mémoire insuffisante"));
    } catch (const std::exception &exception) {
        // No room left for one more thread (its stack) is memory too.
        if (const auto *system = dynamic_cast<const std::system_error *>(&exception);
            system && system->code() == std::errc::resource_unavailable_try_again)
            return Exception(QStringLiteral("Mémoire insuffisante"));
        return Exception(QStringLiteral("Erreur inattendue : %1").arg(QString::fromLocal8Bit(exception.what())));
    } catch (...) {
        return Exception(QStringLiteral("Erreur inattendue"));
    }
}
