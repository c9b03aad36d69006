; The installer: Kalvoro-<version>-setup.exe, made by tools/release-package.sh
; with Debian's makensis:
;
;   cd <out-dir> && makensis -NOCD -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DPROGRAM=<kalvoro.exe> \
;     -DNOTICES=<THIRD-PARTY-NOTICES.txt> -DCOPYRIGHT=<the program's copyright line> \
;     -DICON=<kalvoro.ico> -DOUTFILE=<setup file name> [-DSIGN=<signing script>] kalvoro.nsi
;
; For the current user by default, without an administrator prompt, into
; %LOCALAPPDATA%\Programs\Kalvoro, with its Start-menu shortcut and
; uninstall entry in HKCU. With /AllUsers (from an elevated prompt) into
; Program Files, with the shortcut in the common Start menu and the entry
; in HKLM. /S installs silently; the uninstaller takes /S too. Installing
; over an earlier version upgrades it, leaving one uninstall entry.
;
; The same inputs give the same bytes: no file times are stored (SetDateSave
; off), and the stub, the compressor and the plug-ins come from the nsis
; package.

Unicode true
; The 64-bit stub: runs on 64-bit Windows alone, as the program does.
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off
ManifestDPIAware true
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Kalvoro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define DEFAULT_DIR "$LOCALAPPDATA\Programs\${PRODUCT}"
; ERROR_ELEVATION_REQUIRED: /AllUsers from a prompt without administrator rights.
!define EXIT_NEEDS_ADMIN 740

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "${DEFAULT_DIR}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

; Signing (tools/release-sign.sh): the uninstaller as it is written into the
; installer; the program file comes signed, and the setup is signed after.
; "= 0": makensis stops unless the signing succeeds (without it, a failed
; signing would leave the uninstaller unsigned, silently).
!ifdef SIGN
  !uninstfinalize 'bash "${SIGN}" "%1"' = 0
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kalvoro.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "OriginalFilename" "${OUTFILE}"

Var AllUsers

; Stops with a message (and exit status 740) unless the process may write
; to the machine-wide places.
!macro RequireAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP|MB_OK "为所有用户安装或卸载 ${PRODUCT} 需要管理员权限。$\r$\n请右键点击并选择“以管理员身份运行”，或在管理员命令提示符中运行。" /SD IDOK
    SetErrorLevel ${EXIT_NEEDS_ADMIN}
    Quit
  ${EndIf}
!macroend

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    !insertmacro RequireAdmin
    ; Program Files, unless /D named another folder (compared while
    ; $LOCALAPPDATA is still the user's).
    ${If} $INSTDIR == "${DEFAULT_DIR}"
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${EndIf}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section
  ; An earlier installation in another folder (of this user, or of all
  ; users with /AllUsers) goes first, through its own uninstaller run in
  ; place, so that one copy and one uninstall entry remain.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "正在卸载旧版本：$0"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=kalvoro.exe" "${PROGRAM}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kalvoro.exe" "" "$INSTDIR\kalvoro.exe" 0 \
    SW_SHOWNORMAL "" "投影安装计算：投影距离、投影尺寸、屏幕长高"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalvoro.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as Programs and Features shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  ; Installed for all users when the machine-wide entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    !insertmacro RequireAdmin
    SetShellVarContext all
  ${EndIf}
FunctionEnd

; Removes what the installer made and nothing else: files a user put into
; the folder keep it (and themselves) in place.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\kalvoro.exe"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  SetOutPath "$TEMP"
  RMDir "$INSTDIR"
  ${If} $AllUsers != 1
    ; %LOCALAPPDATA%\Programs, when the installation was all it held.
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
