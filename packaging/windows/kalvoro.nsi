; The installer: Kalvoro-<version>-setup.exe, made by tools/release-package.sh
; with Debian's makensis:
;
;   cd <out-dir> && makensis -NOCD -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DPROGRAM=<kalvoro.exe> \
;     -DNOTICES=<THIRD-PARTY-NOTICES.txt> -DCOPYRIGHT=<the program's copyright line> \
;     -DWINDOW_CLASS=<the main window's class> \
;     -DICON=<kalvoro.ico> -DOUTFILE=<setup file name> [-DSIGN=<signing script>] kalvoro.nsi
;
; For the current user by default, without an administrator prompt, into
; %LOCALAPPDATA%\Programs\Kalvoro, with its Start-menu shortcut and
; uninstall entry in HKCU. With /AllUsers into Program Files, with the
; shortcut in the common Start menu and the entry in HKLM. /S installs
; silently; the uninstaller takes /S too.
;
; One installation, in one place: an upgrade goes where the program is (the
; folder its uninstall entry names, and for all users when it is installed
; for all users). /D= or /AllUsers naming another place removes the earlier
; installation first, through its own uninstaller; when that fails, nothing
; is changed. Where all users' files must be written without administrator
; rights, the interactive run starts itself again with the runas verb and
; the same arguments and passes on its exit status.
;
; Neither changes anything while the program runs, and neither reports
; success with a file left unreplaced or unremoved. Exit statuses (README):
;     0  done
;     1  cancelled in the wizard
;    32  Kalvoro is running (the user cancelled, or /S): nothing changed
;   740  administrator rights needed, and not given: nothing changed
;  1603  a file could not be written or removed, or the earlier
;        installation's uninstaller failed; the uninstall entry stays
;        for another try
;
; /TestStandardUser makes the rights check see a standard user (Wine always
; runs as an administrator); the elevated run ignores it.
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
!include StrFunc.nsh
${StrStr}

!define PRODUCT "Kalvoro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define DEFAULT_DIR "$LOCALAPPDATA\Programs\${PRODUCT}"
; The program's main window class (-DWINDOW_CLASS, from the window table):
; a window of it is a running Kalvoro.
!ifndef WINDOW_CLASS
  !error "WINDOW_CLASS is not defined"
!endif
; ERROR_SHARING_VIOLATION: Kalvoro is running.
!define EXIT_RUNNING 32
; ERROR_ELEVATION_REQUIRED: administrator rights needed, and not given.
!define EXIT_NEEDS_ADMIN 740
; ERROR_INSTALL_FAILURE: a file could not be written or removed.
!define EXIT_INCOMPLETE 1603
; sizeof(SHELLEXECUTEINFOW) in the 64-bit stub.
!define SEI_SIZE 112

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

Var AllUsers    ; 1: this installation is for all users
Var Params      ; the command line's arguments
Var MachineDir  ; the all-users installation's folder, or ""
Var UserDir     ; the current user's installation's folder, or ""

!macro RightsAndRunning UN
; Returns when the process may write to the machine-wide places. Without
; administrator rights an interactive run starts itself again with the
; runas verb and the arguments on the stack (with /Elevated before them),
; waits, and ends with that run's exit status; a silent run, or the
; elevated run itself, ends with 740.
Function ${UN}RequireAdmin
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  ClearErrors
  ${GetOptions} $Params "/Elevated" $R1
  ${If} ${Errors}
    StrCpy $R2 ""   ; may ask for elevation
    ClearErrors
    ${GetOptions} $Params "/TestStandardUser" $R1
    ${IfNot} ${Errors}
      StrCpy $R1 "User"
      Goto checked
    ${EndIf}
  ${Else}
    StrCpy $R2 "elevated"
  ${EndIf}
  UserInfo::GetAccountType
  Pop $R1
checked:
  ${If} $R1 == "Admin"
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
    Return
  ${EndIf}
  ${IfNot} ${Silent}
  ${AndIf} $R2 == ""
    System::Call '*(&i${SEI_SIZE}) p.R1'
    ; SEE_MASK_NOCLOSEPROCESS, the runas verb, this program file.
    System::Call '*$R1(i ${SEI_SIZE}, i 0x40, p $HWNDPARENT, w "runas", w "$EXEPATH", w "/Elevated $R0", w "$EXEDIR", i ${SW_SHOWNORMAL})'
    System::Call 'shell32::ShellExecuteExW(p R1) i.R2'
    ${If} $R2 <> 0
      System::Call '*$R1(i, i, p, p, p, p, p, p, p, p, p, p, p, p, p .R3)'
      System::Free $R1
      System::Call 'kernel32::WaitForSingleObject(p R3, i -1)'
      System::Call 'kernel32::GetExitCodeProcess(p R3, *i .R2)'
      System::Call 'kernel32::CloseHandle(p R3)'
      SetErrorLevel $R2
      Quit
    ${EndIf}
    System::Free $R1
  ${EndIf}
  MessageBox MB_ICONSTOP|MB_OK "为所有用户安装或卸载 ${PRODUCT} 需要管理员权限。$\r$\n请右键点击并选择“以管理员身份运行”，或在管理员命令提示符中运行。" /SD IDOK
  SetErrorLevel ${EXIT_NEEDS_ADMIN}
  Quit
FunctionEnd

; Returns when no Kalvoro window is open. Interactive, asks the user to
; close the program (Retry) or to stop (Cancel); silent, or cancelled, ends
; with 32 before anything is changed.
Function ${UN}RequireClosed
  Push $R0
again:
  FindWindow $R0 "${WINDOW_CLASS}"
  StrCmp $R0 0 closed
  DetailPrint "${PRODUCT} 正在运行"
  MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "${PRODUCT} 正在运行。$\r$\n请先关闭 ${PRODUCT}，然后点击“重试”；点击“取消”将不做任何更改并退出。" /SD IDCANCEL IDRETRY again
  SetErrorLevel ${EXIT_RUNNING}
  Quit
closed:
  Pop $R0
FunctionEnd

; Stops with 1603, what could not be done (on the stack) in the details
; (the user has been told, or chose Cancel).
Function ${UN}Incomplete
  Exch $R0
  DetailPrint "$R0"
  SetErrorLevel ${EXIT_INCOMPLETE}
  Quit
FunctionEnd
!macroend
!insertmacro RightsAndRunning ""
!insertmacro RightsAndRunning "un."

Function .onInit
  ; The arguments as given: the installer's own copy of the command line
  ; ends before /D=, which the elevated run must get too.
  ${GetParameters} $Params
  System::Call 'kernel32::GetCommandLineW() w.r1'
  ${StrStr} $2 $1 " /D="
  StrCpy $Params "$Params$2"
  ReadRegStr $MachineDir HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $UserDir HKCU "${UNINSTALL_KEY}" "InstallLocation"

  ; For all users when asked, or when it is installed for all users.
  StrCpy $AllUsers 0
  ClearErrors
  ${GetOptions} $Params "/AllUsers" $0
  ${IfNot} ${Errors}
  ${OrIf} $MachineDir != ""
    StrCpy $AllUsers 1
  ${EndIf}

  ; The folder: the one /D= names; else the installation's own; else the
  ; default of its kind.
  ${If} $2 == ""
    ${If} $AllUsers == 1
      ${If} $MachineDir != ""
        StrCpy $INSTDIR $MachineDir
      ${Else}
        StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
      ${EndIf}
    ${ElseIf} $UserDir != ""
      StrCpy $INSTDIR $UserDir
    ${EndIf}
  ${EndIf}

  ; Asked before the pages, and again before the first change.
  Call RequireClosed
  ${If} $AllUsers == 1
    Push $Params
    Call RequireAdmin
    SetShellVarContext all
  ${EndIf}
FunctionEnd

; Removes the installation in the given folder through its own uninstaller,
; run in place so that its exit status comes back. Stops with 1603, having
; changed nothing itself, when it fails or leaves the program file.
Function RemoveEarlier
  Exch $R0
  Push $R1
  ${If} ${FileExists} "$R0\uninstall.exe"
    DetailPrint "正在卸载旧版本：$R0"
    ClearErrors
    ExecWait '"$R0\uninstall.exe" /S _?=$R0' $R1
    ${If} ${Errors}
      StrCpy $R1 "?"
    ${EndIf}
    ${If} $R1 != 0
    ${OrIf} ${FileExists} "$R0\kalvoro.exe"
      MessageBox MB_ICONSTOP|MB_OK "无法卸载 $R0 中的旧版本 ${PRODUCT}（卸载程序退出状态 $R1）。$\r$\n安装已停止，未做任何更改。" /SD IDOK
      Push "无法卸载 $R0 中的旧版本（卸载程序退出状态 $R1）"
      Call Incomplete
    ${EndIf}
    Delete "$R0\uninstall.exe"
    RMDir "$R0"
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

; Checks, before anything is changed, that the files an upgrade in place
; replaces can be written; a file that another program holds open stops the
; run (Retry and Cancel when interactive) with 1603.
Function RequireWritable
  Push $R0
  Push $R1
  Push $R2
  StrCpy $R1 0
  ${Do}
    ${If} $R1 == 0
      StrCpy $R0 "$INSTDIR\kalvoro.exe"
    ${Else}
      StrCpy $R0 "$INSTDIR\uninstall.exe"
    ${EndIf}
    ${If} ${FileExists} $R0
      ClearErrors
      FileOpen $R2 $R0 a
      ${If} ${Errors}
        MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "无法写入 $R0。$\r$\n请关闭正在使用它的程序，然后点击“重试”。" /SD IDCANCEL IDRETRY +3
        Push "无法写入 $R0，安装未做任何更改。"
        Call Incomplete
        ${Continue}
      ${EndIf}
      FileClose $R2
    ${EndIf}
    IntOp $R1 $R1 + 1
  ${LoopUntil} $R1 > 1
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

Section
  Call RequireClosed
  Call RequireWritable

  ; An installation in another folder, or of the other kind, goes first,
  ; so that one copy, one shortcut and one uninstall entry remain. (Only an
  ; all-users run gets here with an all-users installation.)
  ${If} $MachineDir != ""
  ${AndIf} $MachineDir != $INSTDIR
    Push $MachineDir
    Call RemoveEarlier
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
  ${If} $UserDir != ""
    ${If} $AllUsers == 1
    ${OrIf} $UserDir != $INSTDIR
      Push $UserDir
      Call RemoveEarlier
      DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
  ${EndIf}

  ; Every file is written, or the run fails: a file in use is not skipped
  ; silently.
  SetOutPath "$INSTDIR"
  SetOverwrite try
write:
  ClearErrors
  File "/oname=kalvoro.exe" "${PROGRAM}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
  IfErrors 0 files_written
  MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "无法写入 $INSTDIR 中的文件。$\r$\n请关闭正在使用它们的程序，然后点击“重试”。" /SD IDCANCEL IDRETRY write
  Push "无法写入 $INSTDIR 中的文件，安装未完成。"
  Call Incomplete
files_written:
  ; Last of the files: an uninstaller of this version stands for a
  ; complete installation.
uninstaller:
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  IfErrors 0 written
  MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "无法写入 $INSTDIR\uninstall.exe。$\r$\n请关闭正在使用它的程序，然后点击“重试”。" /SD IDCANCEL IDRETRY uninstaller
  Push "无法写入 $INSTDIR\uninstall.exe，安装未完成。"
  Call Incomplete
written:

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kalvoro.exe" "" "$INSTDIR\kalvoro.exe" 0 \
    SW_SHOWNORMAL "" "投影安装计算：投影距离、投影尺寸、屏幕长高"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalvoro.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; Run in place (_?=), the uninstaller returns when it is done, with its
  ; exit status.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as Programs and Features shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  ${GetParameters} $Params
  ; Started by an uninstaller that ran in place (below): wait for it to
  ; end, then remove its file and the folder.
  ClearErrors
  ${GetOptions} $Params "/RemoveAfter=" $0
  ${IfNot} ${Errors}
    Call un.RemoveAfter
  ${EndIf}

  Call un.RequireClosed
  ; Installed for all users when the machine-wide entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    Push "$Params _?=$INSTDIR"
    Call un.RequireAdmin
    SetShellVarContext all
  ${EndIf}
FunctionEnd

; /RemoveAfter=<process id> [/PerUser]: waits for that process, then
; removes uninstall.exe, the folder when empty, and (/PerUser)
; %LOCALAPPDATA%\Programs when empty.
Function un.RemoveAfter
  ${GetOptions} $Params "/RemoveAfter=" $0
  ; SYNCHRONIZE
  System::Call 'kernel32::OpenProcess(i 0x100000, i 0, i $0) p.r2'
  ${If} $2 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p r2, i -1)'
    System::Call 'kernel32::CloseHandle(p r2)'
  ${EndIf}
  ; The process has ended; its file may stay mapped for a moment.
  StrCpy $2 0
  ${Do}
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
    ${OrIf} $2 >= 100
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $2 $2 + 1
  ${Loop}
  RMDir "$INSTDIR"
  ClearErrors
  ${GetOptions} $Params "/PerUser" $1
  ${IfNot} ${Errors}
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  Delete /REBOOTOK "$EXEPATH"
  SetErrorLevel 0
  Quit
FunctionEnd

; Removes what the installer made and nothing else: files a user put into
; the folder keep it (and themselves) in place.
Section "Uninstall"
  Call un.RequireClosed
  ; The program file first: if it cannot go, nothing else goes, and the
  ; entry stays for another try.
remove:
  Delete "$INSTDIR\kalvoro.exe"
  IfFileExists "$INSTDIR\kalvoro.exe" 0 removed
  MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "无法删除 $INSTDIR\kalvoro.exe。$\r$\n请关闭正在使用它的程序，然后点击“重试”。" /SD IDCANCEL IDRETRY remove
  Push "无法删除 $INSTDIR\kalvoro.exe，卸载未完成。"
  Call un.Incomplete
removed:
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  ; The rest of what the installer wrote.
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  SetOutPath "$TEMP"
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    ; Started in place (_?=), this file runs until this process ends: a
    ; copy in %TEMP% waits for that, then removes it and the folder.
    ClearErrors
    GetTempFileName $0
    CopyFiles /SILENT "$EXEPATH" "$0"
    System::Call 'kernel32::GetCurrentProcessId() i.r1'
    ${If} $AllUsers == 1
      StrCpy $2 ""
    ${Else}
      StrCpy $2 " /PerUser"
    ${EndIf}
    Exec '"$0" /RemoveAfter=$1$2 _?=$INSTDIR'
    ${If} ${Errors}
      ; No copy to wait: the file and the folder go at the next restart.
      Delete "$0"
      Delete /REBOOTOK "$INSTDIR\uninstall.exe"
      RMDir /REBOOTOK "$INSTDIR"
    ${EndIf}
  ${Else}
    RMDir "$INSTDIR"
    ${If} $AllUsers != 1
      ; %LOCALAPPDATA%\Programs, when the installation was all it held.
      RMDir "$LOCALAPPDATA\Programs"
    ${EndIf}
  ${EndIf}
SectionEnd
