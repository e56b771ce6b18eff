// Sign-in, its cancel, role refresh and sign-out; each one reloads what the new viewer may see.
import { useCallback, useRef, useState } from "react";
import { tierLabel, viewerDisplayName } from "@/shared/access";
import { firstLine } from "@/shared/statusText";
import { useFrame } from "@/shared/useFrame";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import { isolate } from "@/kit/isolate";

export function useSignIn() {
  const { runBusy, setStatusText, setChangedViewer, load } = useFrame();
  const [signInBusy, setSignInBusy] = useState(false);
  const [signInError, setSignInError] = useState<string | null>(null);
  const signInBusyRef = useRef(false);

  const signIn = useCallback(async () => {
    if (signInBusyRef.current) return;
    signInBusyRef.current = true;
    setSignInBusy(true);
    setSignInError(null);
    setStatusText("Opening Discord sign-in… complete it in your browser, or click Cancel.");
    try {
      const next = await ipcApi.authSignInDiscord();
      setChangedViewer(next);
      await load(undefined, false);
      setStatusText(`Signed in as ${isolate(viewerDisplayName(next))}.`);
    } catch (error) {
      const text = errorText(error);
      if (text === "Sign-in cancelled.") {
        setStatusText("Discord sign-in cancelled.");
      } else {
        setSignInError(text);
        setStatusText(firstLine(text));
      }
    } finally {
      signInBusyRef.current = false;
      setSignInBusy(false);
    }
  }, [load, setChangedViewer, setStatusText]);

  const cancelSignIn = useCallback(() => {
    if (!signInBusyRef.current) return;
    ipcApi.authCancelSignIn().catch(() => {});
  }, []);

  const refreshRoles = useCallback(
    () =>
      runBusy("Refreshing Discord roles…", async () => {
        const next = await ipcApi.authRefreshRoles();
        setChangedViewer(next);
        await load(undefined, false);
        setStatusText(`Discord roles refreshed. Current tier: ${tierLabel(next.tier)}.`);
      }),
    [load, runBusy, setChangedViewer, setStatusText],
  );

  const signOut = useCallback(() => {
    void runBusy("Signing out…", async () => {
      const next = await ipcApi.authLogout();
      setChangedViewer(next);
      await load(undefined, false);
      setStatusText("Signed out. Guild tools are back to pug access.");
    });
  }, [load, runBusy, setChangedViewer, setStatusText]);

  return { signInBusy, signInError, signIn, cancelSignIn, refreshRoles, signOut };
}
