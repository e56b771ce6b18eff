import { ChevronRight, CircleCheck, FolderOpen, Search } from "lucide-react";
import { useState } from "react";
import squareLogo from "@/assets/quill-logo-square.png";
import { endFirstView } from "@/shared/firstFrame";
import { Button } from "@/kit/button";
import { cn } from "@/kit/cn";
import { Spinner } from "@/kit/spinner";
import { TruncatedText } from "@/kit/truncated-text";
import { EXAMPLE_RETAIL_PATH } from "@/features/wow-path/exampleRetailPath";
import type { WowPathDetection } from "@/features/wow-path/useWowPathDetection";
import "@/features/wow-path/wowPath.css";

type FirstRunSetupProps = {
  wowPath: string;
  detection: WowPathDetection;
  onBrowse: () => Promise<string | null>;
  onComplete: () => void;
};

type Step = 0 | 1 | 2;

export function FirstRunSetup({ wowPath, detection, onBrowse, onComplete }: FirstRunSetupProps) {
  const [step, setStepState] = useState<Step>(0);
  const setStep = (next: Step) => {
    endFirstView();
    setStepState(next);
  };
  const { detecting, detectError } = detection;

  const autoDetect = async () => {
    const folder = await detection.detect();
    if (folder) setStep(2);
  };

  const pickManually = async () => {
    // A failing dialog leaves the step as it is, like a cancelled one.
    const folder = await onBrowse().catch(() => null);
    if (folder) setStep(2);
  };

  return (
    <main className="firstrun" data-testid="first-run" data-step={step}>
      <div key={step} className="firstrun-card fade-up">
        <div className="firstrun-logo">
          <img src={squareLogo} alt="" aria-hidden="true" />
        </div>
        {step === 0 && (
          <>
            <h1 className="firstrun-title firstrun-title-large">Quillmarrow</h1>
            <p className="lede">
              Your guild's addons, assets, and configs — kept in sync. No asset hunting, no version drift, no "are we
              using the same settings?"
            </p>
            <Button size="lg" onClick={() => setStep(1)}>
              Get started <ChevronRight />
            </Button>
            <p className="firstrun-note">Takes about 30 seconds.</p>
          </>
        )}
        {step === 1 && (
          <>
            <div className="eyebrow">Set your WoW folder</div>
            <h1 className="firstrun-title">Where is World of Warcraft installed?</h1>
            <p className="lede">We scan addon metadata only. No game files are touched.</p>
            <Button size="lg" disabled={detecting} onClick={() => void autoDetect()}>
              {detecting ? <Spinner /> : <Search />}
              {detecting ? "Looking for install…" : "Auto-detect"}
            </Button>
            <Button variant="ghost" onClick={() => void pickManually()}>
              <FolderOpen /> Pick folder manually
            </Button>
            {detectError && (
              <p className="firstrun-error" role="alert">
                {detectError}
              </p>
            )}
          </>
        )}
        {step === 2 && (
          <>
            <div className="eyebrow">Confirm</div>
            <h1 className="firstrun-title">Found your install.</h1>
            <p className="lede">
              We'll sync the latest server toolkit data — your guild's required addons, assets, and configs.
            </p>
            <div className="firstrun-path mono" data-testid="firstrun-path">
              <FolderOpen className="size-4 shrink-0" />
              <TruncatedText text={wowPath || EXAMPLE_RETAIL_PATH} cutAt="start" className="firstrun-path-text" />
              <CircleCheck className="firstrun-path-check size-4 shrink-0" />
            </div>
            <Button size="lg" onClick={onComplete}>
              Continue <ChevronRight />
            </Button>
            <Button variant="ghost" onClick={() => setStep(1)}>
              Change folder
            </Button>
          </>
        )}
        <div className="firstrun-dots" aria-hidden="true">
          {[0, 1, 2].map((dot) => (
            <span key={dot} className={cn("firstrun-dot", dot === step && "active")} />
          ))}
        </div>
      </div>
    </main>
  );
}
