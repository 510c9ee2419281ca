// The Janus commands of the menu line "JAN: Jlink ARead AWrite ATime AMouse":
// each asks its questions in the pop-up boxes, builds the command tail and
// starts the configured Janus utility.
#pragma once

namespace varnok {

void Jlink();   // J: create, mount or unmount a JLink drive, or show them
void ARead();   // R: an Amiga file to the DOS side
void AWrite();  // W: the selected DOS file to the Amiga side
void ATime();   // T: the PC clock from the Amiga clock
void AMouse();  // U: the Amiga mouse as the PC mouse

}  // namespace varnok
