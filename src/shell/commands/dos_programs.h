// The commands that hand work to DOS programs and to DOS itself: the file
// editor, running the selected program, the command interpreter, the
// archive extractors, the disk tools and the two DOS flags.
//
// Every program is started through RunProgram by its configured path, with
// the command tail built here; the outcome goes to the result box.
#pragma once

namespace varnok {

void EditFile();        // E: the configured text editor on the selected file
void ExecuteFile();     // X: the selected program with typed parameters
void StartDosShell();   // S: the command interpreter until the user types EXIT
void ExtractArchive();  // F9: UnARC or UnZip by the selected name's extension
void VerifyDisk();      // V: CHECK DISK on a drive A to H
void CopyDisk();        // Y: DISKCOPY from a floppy drive to a floppy drive
void InitializeDisk();  // Z: FORMAT a floppy, with a volume name if wanted
void SetEnvironment();  // I: DOS verify-after-write and Ctrl-C checking

}  // namespace varnok
