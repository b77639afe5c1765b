; The installer of the Windows game, made by NSIS (packaging/windows/package.cmake passes
; VERSION, OUTFILE, FILES: the staged folder and its file lists, LICENCE, ICON).
; It installs for the player alone, without administrator rights, into a folder of their own
; (by default under their local application data, or where the game was installed before),
; and writes nothing anywhere else but two Start-menu entries (the game, and its uninstaller)
; and the one per-user key Windows lists installed apps from (UNINSTALL_KEY below). The
; uninstaller removes all of it.
; A game running from the folder holds its files: both then ask the player to close it first
; (Retry or Cancel) and change nothing until it is closed.
; Silent: setup.exe /S [/D=FOLDER]; uninstall.exe /S. Either ends with status 2, having
; changed nothing, while the game runs from the folder.
; A 64-bit installer for the 64-bit game (and for a Wine without 32-bit support).
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brambleward"
!define PUBLISHER "The Brambleward developers"
; The status of a silent install or uninstall that stopped because the game was running.
!define STATUS_GAME_RUNNING 2

Name "Brambleward"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Brambleward"
; Installing again goes to the folder of the last install, as Windows lists it.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "Brambleward ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Brambleward"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Brambleward setup"
VIAddVersionKey "LegalCopyright" "The Brambleward team"

; A file that cannot be written is never skipped (the game would be left half old, half
; new): the player may retry, or cancel.
AllowSkipFiles off
FileErrorText "Cannot write $0.$\r$\n$\r$\nIf Brambleward is running, close it, then choose Retry." \
  "Cannot write $0.$\r$\n$\r$\nIf Brambleward is running, close it, then choose Retry."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\brambleward.exe"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Waits until the game no longer runs from $INSTDIR. A running program's executable cannot
; be opened for writing, so an executable that opens is one that no program runs. The player
; closes the game and retries, or cancels, and then nothing has been changed.
!macro BRAMBLEWARD_WAIT_FOR_THE_GAME UN
Function ${UN}WaitForTheGame
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\brambleward.exe"
      Return
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\brambleward.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Brambleward is running from $INSTDIR.$\r$\n$\r$\nClose Brambleward first, then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${STATUS_GAME_RUNNING}
    Abort
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro BRAMBLEWARD_WAIT_FOR_THE_GAME ""
!insertmacro BRAMBLEWARD_WAIT_FOR_THE_GAME "un."

Section "Brambleward"
  SetShellVarContext current
  Call WaitForTheGame
!include "${FILES}/install-files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Brambleward"
  CreateShortcut "$SMPROGRAMS\Brambleward\Brambleward.lnk" "$INSTDIR\brambleward.exe" "" \
    "$INSTDIR\brambleward.exe" 0
  CreateShortcut "$SMPROGRAMS\Brambleward\Uninstall Brambleward.lnk" "$INSTDIR\uninstall.exe"

  ; The game in Windows' list of installed apps: its name, version, publisher, icon, folder
  ; and size there, and how to remove it (there is nothing to modify or repair).
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Brambleward"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brambleward.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.WaitForTheGame
  Delete "$SMPROGRAMS\Brambleward\Brambleward.lnk"
  Delete "$SMPROGRAMS\Brambleward\Uninstall Brambleward.lnk"
  RMDir "$SMPROGRAMS\Brambleward"
!include "${FILES}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
