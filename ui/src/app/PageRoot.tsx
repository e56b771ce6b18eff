import circleLogo from "@/assets/quill-logo-circle.png";
import squareLogo from "@/assets/quill-logo-square.png";
import { nativeBridge } from "@/native/bridge";

export function PageRoot() {
  const bridge = nativeBridge();
  return (
    <main data-slot="page-root" className="flex h-full flex-col items-center justify-center gap-4">
      <img src={circleLogo} alt="" className="size-16" />
      <h1 className="h1">Quillmarrow</h1>
      <p className="lede" data-testid="host">
        {bridge ? `Running in the app (window ${bridge.windowLabel})` : "Running in a browser"}
      </p>
      <img src={squareLogo} alt="" className="hidden" />
    </main>
  );
}
