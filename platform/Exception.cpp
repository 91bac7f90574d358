/*
 * Turns the exception being handled into an Exception by rethrowing it and sorting it by type.
 */
#include "platform/Exception.h"

#include <new>
#include <stdexcept>

Exception CaughtException()
{
    try {
        // With nothing being handled, this ends in std::terminate. The first matching catch wins,
        // so std::exception comes after its derived types.
        throw;
    } catch (const Exception &exception) {
        return exception;
    } catch (const std::bad_alloc &) {
        return Exception(QStringLiteral("Mémoire insuffisante"));
    } catch (const std::length_error &) {   // a size beyond any memory
        return Exception(QStringLiteral("Mémoire insuffisante"));
    } catch (const std::exception &exception) {
        return Exception(QStringLiteral("Erreur inattendue : %1").arg(QString::fromLocal8Bit(exception.what())));
    } catch (...) {
        return Exception(QStringLiteral("Erreur inattendue"));
    }
}
