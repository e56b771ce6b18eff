import { FolderOpen } from "lucide-react";
import { useState } from "react";
import squareLogo from "@/assets/quill-logo-square.png";
import { errorText } from "@/native/bridge";
import { Button } from "@/kit/button";
import { Card, CardContent, CardDescription, CardHeader } from "@/kit/card";
import { Input } from "@/kit/input";

type FirstRunSetupProps = {
  wowPath: string;
  onWowPathChange: (path: string) => void;
  onBrowse: () => Promise<string | null>;
  onComplete: () => void;
};

export function FirstRunSetup({ wowPath, onWowPathChange, onBrowse, onComplete }: FirstRunSetupProps) {
  const [error, setError] = useState<string | null>(null);
  return (
    <div className="first-run fade-up" data-testid="first-run">
      <Card className="first-run-card">
        <CardHeader>
          <img src={squareLogo} alt="" aria-hidden="true" className="size-10" />
          <div className="h2">Set up Quillmarrow</div>
          <CardDescription>Point Quillmarrow at your World of Warcraft _retail_ folder.</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-3">
          <div className="settings-row">
            <Input aria-label="WoW _retail_ folder" className="mono" value={wowPath} onChange={(event) => onWowPathChange(event.target.value)} />
            <Button
              size="sm"
              variant="outline"
              onClick={() => {
                setError(null);
                onBrowse().catch((failure) => setError(errorText(failure)));
              }}
            >
              <FolderOpen />
              Browse
            </Button>
          </div>
          {error && <p className="signin-banner-error">{error}</p>}
          <Button onClick={onComplete}>Continue</Button>
        </CardContent>
      </Card>
    </div>
  );
}
