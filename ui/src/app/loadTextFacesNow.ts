// Imported by the page's entry, so the faces start loading before anything else runs.
import { textFacesReady } from "@/app/textFaces";

export const pageTextFacesReady = textFacesReady(document);
