/*
 * Holds the values through which windows return a selection or an edited text, and registers a
 * function that clears all four together.
 */
#include "ui/support/DialogHandover.h"

#include "core/Conversie.h"

namespace Conversie {

QString sSelectieResultaat;
std::shared_ptr<Dataset> dsSelectie;
QString sEditTekst;
bool bEditOpgeslagen = false;

namespace {

void resetHandover() {
    sSelectieResultaat.clear();
    dsSelectie.reset();
    sEditTekst.clear();
    bEditOpgeslagen = false;
}

// The comma operator lets the registration run as part of initialising this constant.
[[maybe_unused]] const bool kResetGeregistreerd = (RegisterReset(&resetHandover), true);

}  // namespace

}  // namespace Conversie
