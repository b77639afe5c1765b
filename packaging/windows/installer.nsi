; The installer of the Windows game, made by NSIS (packaging/windows/package.cmake passes
; VERSION, OUTFILE, FILES: the staged folder and its file lists, LICENCE, ICON).
; It installs for the player alone, without administrator rights, into a folder of their own
; (by default under their local application data), and writes nothing anywhere else but two
; Start-menu entries: the game, and its uninstaller, which removes what was installed.
; Silent: setup.exe /S [/D=FOLDER]; uninstall.exe /S.
; A 64-bit installer for the 64-bit game (and for a Wine without 32-bit support).
Target amd64-unicode
!include "MUI2.nsh"

Name "Brambleward"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Brambleward"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Brambleward"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Brambleward setup"
VIAddVersionKey "LegalCopyright" "The Brambleward team"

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

Section "Brambleward"
  SetShellVarContext current
!include "${FILES}/install-files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Brambleward"
  CreateShortcut "$SMPROGRAMS\Brambleward\Brambleward.lnk" "$INSTDIR\brambleward.exe" "" \
    "$INSTDIR\brambleward.exe" 0
  CreateShortcut "$SMPROGRAMS\Brambleward\Uninstall Brambleward.lnk" "$INSTDIR\uninstall.exe"
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Brambleward\Brambleward.lnk"
  Delete "$SMPROGRAMS\Brambleward\Uninstall Brambleward.lnk"
  RMDir "$SMPROGRAMS\Brambleward"
!include "${FILES}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
