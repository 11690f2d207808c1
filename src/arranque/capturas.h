#pragma once
// Pictures of the program's windows, for the README and for a look after a change: the main window,
// its receive grid, a send's progress window, the percentage bar, the list and tree lookup dialogs,
// the position and lot dialog, the lot and series dialog, the wait window of a receive and the
// voucher search. Taken on a demo start (`korvane --demo <folder> --capturas <folder2>`), whose send
// and receive work on a copy of the demo databases; every box is answered by a script, and one it
// does not expect makes the run fail.
#include <QString>

namespace main_window {
class FrmKorvane01;
}

namespace arranque {

// Where the pictures go. Each is written whole in the run's own folder, then renamed into the
// pictures' folder, both reached through the descriptors opened when the run began: a link that
// another user of the pictures' folder put under a picture's name is replaced, never followed.
struct DestinoCapturas {
    QString carpeta;    // the pictures' folder, as the messages name it
    int capturas = -1;  // its descriptor
    int propia = -1;    // the run's own folder's
};

// Writes the pictures with the window loaded; 0 when every one was taken.
int Capturas(main_window::FrmKorvane01& ventana, const DestinoCapturas& destino);

}  // namespace arranque
