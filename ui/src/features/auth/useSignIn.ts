// Sign-in, its cancel, role refresh and sign-out; each one reloads what the new viewer may see. The
// banner, the access cards and the account card show one sign-in, so it is kept in the frame.
import { tierLabel, viewerDisplayName } from "@/shared/access";
import { frameSlice, sliceValue, useSliceValue } from "@/shared/frameSlice";
import type { FrameStore } from "@/shared/frameStore";
import { firstLine } from "@/shared/statusText";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import { isolate } from "@/kit/isolate";
import type { SignInControls } from "@/features/auth/AccessGate";

type SignInProgress = { signInBusy: boolean; signInError: string | null };

const signInSlice = frameSlice(({ runBusy, setStatusText, setChangedViewer, load }: FrameStore) => {
  const progress = sliceValue<SignInProgress>({ signInBusy: false, signInError: null });

  const signIn = async () => {
    if (progress.get().signInBusy) return;
    progress.set({ signInBusy: true, signInError: null });
    setStatusText("Opening Discord sign-in… complete it in your browser, or click Cancel.");
    let signInError: string | null = null;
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
        signInError = text;
        setStatusText(firstLine(text));
      }
    } finally {
      progress.set({ signInBusy: false, signInError });
    }
  };

  const cancelSignIn = () => {
    if (!progress.get().signInBusy) return;
    ipcApi.authCancelSignIn().catch(() => {});
  };

  const refreshRoles = () =>
    runBusy("Refreshing Discord roles…", async () => {
      const next = await ipcApi.authRefreshRoles();
      setChangedViewer(next);
      await load(undefined, false);
      setStatusText(`Discord roles refreshed. Current tier: ${tierLabel(next.tier)}.`);
    });

  const signOut = () => {
    void runBusy("Signing out…", async () => {
      const next = await ipcApi.authLogout();
      setChangedViewer(next);
      await load(undefined, false);
      setStatusText("Signed out. Guild tools are back to pug access.");
    });
  };

  return { progress, signIn, cancelSignIn, refreshRoles, signOut };
});

export function useSignIn() {
  const { progress, ...actions } = signInSlice.use();
  return { ...useSliceValue(progress), ...actions };
}

// What a card that offers sign-in takes.
export function useSignInControls(): SignInControls {
  const { signInBusy, signInError, signIn, cancelSignIn, refreshRoles } = useSignIn();
  return { signInBusy, signInError, onSignIn: signIn, onCancelSignIn: cancelSignIn, onRefreshRoles: refreshRoles };
}
